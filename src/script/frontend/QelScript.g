// The story script language. The build generates its lexer and parser from this file; tree_builder.cpp turns the
// parser's tree into the interpreter's nodes. The token numbers that the generator hands out (names in alphabetical
// order, then the literals) are mirrored by NodeKind in node_kind.h, and parser.cpp checks that the two agree.
grammar QelScript;

options {
  language = C;
  output = AST;
}

tokens {
  ANONYMOUS_FUNCTION; ARGUMENT_LIST; ARRAY_ACCESS; ARRAY_LITERAL; BLOCK; BREAK; CLASS; COMBINE_OBJECT; CONST_VALUE;
  CONTINUE; CREATE; DECLARATION; DELETE_PROP; FOREACH_STATEMENT; FOR_BODY; FOR_CONDITION; FOR_INIT; FOR_ITERATOR;
  FOR_STATEMENT; FUNCTION_CALL; FUNCTION_DEFINE; FUN_BODY; IF_STATEMENT; IMPORT; LAMBDA_FUNCTION;
  LOCAL_DECLARE_ASSIGNMENT; MEMBER_DECLARATION; MEMBER_MODIFIER; OBJECT_LITERAL; PARAMETER_DEFINES; POST_UNARY_STEP;
  PRE_UNARY; PRE_UNARY_STEP; PROPERTY_ACCESS; RANGE_LITERAL; RETURN; SWITCH; SWITCH_CASE; SWITCH_CASE_ELSE; TAG;
  TAG_ATTR; TAG_ATTR_LIST; TAG_NAME; TEMPLATE_DEFINE; TEMPLATE_TAG; TRY_CATCH; TRY_CATCH_CASE; TRY_CATCH_FINAL;
  TRY_CATCH_TRHOW; TYPEOF; WHILE_STATEMENT;
}

// ---- Program, functions and declarations ----

// No EOF: a program ends at the first token that cannot begin a statement.
script
  : statement*
  ;

statement
  : importStatement SEMI!
  | localVariableDeclaration SEMI!
  | function_define SEMI!?
  | tagTemplateDefine SEMI!?
  | embeddedStatement
  ;

function_define
  : (first=PUBLIC | first=PRIVATE | first=PROTECTED | first=INTERNAL)? keyword='function' IDENTIFIER
    LPAREN parameterDeclarationList? RPAREN functionBody
    -> ^(FUNCTION_DEFINE ^(MEMBER_MODIFIER $first? $keyword) IDENTIFIER
         ^(PARAMETER_DEFINES parameterDeclarationList?) functionBody)
  ;

memberModifier
  : PUBLIC | PRIVATE | PROTECTED | INTERNAL
  ;

parameterDeclarationList
  : IDENTIFIER (COMMA! IDENTIFIER)*
  ;

functionBody
  : LCURLY statement* RCURLY -> ^(BLOCK statement*)
  ;

// The first child is the token at which the function begins.
anonymous_function_define
  : first='function' LPAREN parameterDeclarationList? RPAREN functionBody
    -> ^(ANONYMOUS_FUNCTION $first ^(PARAMETER_DEFINES parameterDeclarationList?) functionBody)
  | LPAREN parameterDeclarationList? RPAREN '=>' arrowBody
    -> ^(ANONYMOUS_FUNCTION LPAREN ^(PARAMETER_DEFINES parameterDeclarationList?) arrowBody)
  | IDENTIFIER '=>' arrowBody
    -> ^(ANONYMOUS_FUNCTION IDENTIFIER ^(PARAMETER_DEFINES IDENTIFIER) arrowBody)
  ;

arrowBody
  : functionBody
  | assignmentExpression -> ^(RETURN assignmentExpression)
  ;

importStatement
  : 'import' (namespaceDeclare -> ^(IMPORT namespaceDeclare) | STRING_LITERATE -> ^(IMPORT STRING_LITERATE))
  ;

namespaceDeclare
  : IDENTIFIER (DOT (IDENTIFIER | MUL))*
  ;

localVariableDeclaration
  : TYPE localVariableDeclarationAssignment (COMMA localVariableDeclarationAssignment)*
    -> ^(DECLARATION TYPE localVariableDeclarationAssignment+)
  ;

localVariableDeclarationAssignment
  : IDENTIFIER (ASSIGNMENT expression)? -> ^(LOCAL_DECLARE_ASSIGNMENT IDENTIFIER expression?)
  ;

// ---- Statements ----

embeddedStatement
  : block
  | statementExpression SEMI!
  | ifelse
  | forStatement
  | foreachStatement
  | whileStatement
  | switchStatement
  | terminalStatement
  | tryCatchStatement
  ;

block
  : LCURLY statement* RCURLY -> ^(BLOCK statement*)
  ;

ifelse
  : 'if' LPAREN conditionalOrExpression RPAREN embeddedStatement (options {greedy=true;} : ELSE embeddedStatement)?
    -> ^(IF_STATEMENT conditionalOrExpression embeddedStatement+)
  ;

forStatement
  : 'for' LPAREN forInit? SEMI conditionalOrExpression? SEMI statementExpressionList? RPAREN embeddedStatement
    -> ^(FOR_STATEMENT ^(FOR_INIT forInit?) ^(FOR_CONDITION conditionalOrExpression?)
         ^(FOR_ITERATOR statementExpressionList?) ^(FOR_BODY embeddedStatement))
  ;

forInit
  : localVariableDeclaration
  | statementExpressionList
  ;

statementExpressionList
  : statementExpression (COMMA! statementExpression)*
  ;

foreachStatement
  : 'for' LPAREN TYPE? IDENTIFIER 'in' expression RPAREN embeddedStatement
    -> ^(FOREACH_STATEMENT IDENTIFIER expression embeddedStatement TYPE?)
  ;

whileStatement
  : 'while' LPAREN conditionalOrExpression RPAREN embeddedStatement
    -> ^(FOR_STATEMENT FOR_INIT ^(FOR_CONDITION conditionalOrExpression) FOR_ITERATOR ^(FOR_BODY embeddedStatement))
  ;

switchStatement
  : 'switch' LPAREN conditionalOrExpression RPAREN LCURLY switchCaseCondition* RCURLY
    -> ^(SWITCH conditionalOrExpression switchCaseCondition*)
  ;

switchCaseCondition
  : 'case' expression COLON -> ^(SWITCH_CASE expression)
  | 'default' COLON -> SWITCH_CASE_ELSE
  | statement
  ;

terminalStatement
  : ('break' -> BREAK | 'continue' -> CONTINUE | returnStatement -> returnStatement) SEMI
  ;

returnStatement
  : 'return' expression? -> ^(RETURN expression?)
  ;

tryCatchStatement
  : 'try' guarded=block
    ( 'catch' (LPAREN IDENTIFIER RPAREN)? handler=block
      -> ^(TRY_CATCH $guarded ^(TRY_CATCH_CASE $handler IDENTIFIER?) TRY_CATCH_FINAL)
    | 'finally' cleanup=block
      -> ^(TRY_CATCH $guarded TRY_CATCH_CASE ^(TRY_CATCH_FINAL $cleanup))
    )
  | 'throw' expression SEMI -> ^(TRY_CATCH_TRHOW expression)
  ;

// ---- Assignments and operators ----

statementExpression
  : invocationExpression
  | 'new' primaryExpression -> ^(CREATE primaryExpression)
  | 'delete' primaryExpression -> ^(DELETE_PROP primaryExpression)
  | step primaryExpression -> ^(PRE_UNARY_STEP primaryExpression step)
  ;

// A compound assignment keeps its own token as the root; the tree builder expands it.
invocationExpression
  : primaryExpression
    ( ASSIGNMENT expression -> ^(ASSIGNMENT["ASSIGNMENT"] primaryExpression expression)
    | compoundOperator expression -> ^(compoundOperator primaryExpression expression)
    | step -> ^(POST_UNARY_STEP primaryExpression step)
    | -> primaryExpression
    )
  ;

compoundOperator
  : ASSIGN_PLUS | ASSIGN_MINUS | ASSIGN_MUL | ASSIGN_DIV | ASSIGN_REM | ASSIGN_AND | ASSIGN_OR | ASSIGN_REV
  | ASSIGN_LSHIFT | ASSIGN_RSHIFT
  ;

step
  : INCREMENT | DECREMENT
  ;

expressionList
  : expression (options {greedy=true;} : COMMA! expression)*
  ;

expression
  : (tag | assignmentExpression) (options {greedy=true;} : EOF!)?
  ;

assignmentExpression
  : conditionalExpression (options {greedy=true; k=1;} : ASSIGNMENT^ expression)?
  ;

conditionalExpression
  : conditionalOrExpression (options {greedy=true; k=1;} : CONDITION^ expression COLON! expression)?
  ;

conditionalOrExpression
  : conditionalAndExpression (options {greedy=true; k=1;} : LOGICAL_OR^ conditionalAndExpression)*
  ;

conditionalAndExpression
  : inclusiveOrExpression (options {greedy=true; k=1;} : LOGICAL_AND^ inclusiveOrExpression)*
  ;

inclusiveOrExpression
  : exclusiveOrExpression (options {greedy=true; k=1;} : OR^ exclusiveOrExpression)*
  ;

exclusiveOrExpression
  : andExpression (options {greedy=true; k=1;} : XOR^ andExpression)*
  ;

andExpression
  : instanceOfExpression (options {greedy=true; k=1;} : AND^ instanceOfExpression)*
  ;

instanceOfExpression
  : equalityExpression (options {greedy=true; k=1;} : INSTANCEOF^ expression)?
  ;

equalityExpression
  : relationalExpression
    (options {greedy=true; k=1;} : (EQUALS | NOT_EQUALS | STRICT_EQUALS | STRICT_NOT_EQUALS)^ relationalExpression)*
  ;

relationalExpression
  : shiftExpression
    (options {greedy=true; k=1;} : (LESS_THAN | LESS_EQUALS | GREAT_THAN | GREAT_EQUALS)^ shiftExpression)*
  ;

shiftExpression
  : additiveExpression (options {greedy=true; k=1;} : (LSHIFT | RSHIFT)^ additiveExpression)*
  ;

additiveExpression
  : multiplicativeExpression (options {greedy=true; k=1;} : (PLUS | MINUS)^ multiplicativeExpression)*
  ;

multiplicativeExpression
  : unaryExpression (options {greedy=true; k=1;} : (MUL | DIV | MOD)^ unaryExpression)*
  ;

unaryExpression
  : primaryExpression (options {k=1;} : step -> ^(POST_UNARY_STEP primaryExpression step) | -> primaryExpression)
  | step primaryExpression -> ^(PRE_UNARY_STEP primaryExpression step)
  | 'new' primaryExpression -> ^(CREATE primaryExpression)
  | prefixOperator unaryExpression -> ^(PRE_UNARY prefixOperator unaryExpression)
  | 'typeof' unaryExpression -> ^(TYPEOF unaryExpression)
  ;

prefixOperator
  : PLUS | MINUS | NOT | '~'
  ;

// ---- Primary expressions and literals ----

// Each postfix step becomes the root and takes the tree so far as its last child; the tree builder moves it first.
primaryExpression
  : ( IDENTIFIER | THIS | constLiteral | array_literal | anonymous_function_define | LPAREN! expression RPAREN! )
    (options {greedy=true; k=1;} : callStep^ | memberStep^ | indexStep^ | combineStep^)*
  | object_literal (options {greedy=true; k=2;} : memberStep^)*
  ;

callStep
  : LPAREN (RPAREN -> FUNCTION_CALL | expressionList RPAREN -> ^(FUNCTION_CALL ^(ARGUMENT_LIST expressionList)))
  ;

memberStep
  : DOT IDENTIFIER -> ^(PROPERTY_ACCESS IDENTIFIER)
  ;

indexStep
  : LBRACE expression RBRACE -> ^(ARRAY_ACCESS expression)
  ;

combineStep
  : object_literal -> ^(COMBINE_OBJECT object_literal)
  ;

constLiteral
  : literalToken -> ^(CONST_VALUE literalToken)
  ;

literalToken
  : BINARY_LITERATE | HEX_LITERATE | NUMBER_LITERATE | STRING_LITERATE | LIT_TRUE | LIT_FALSE | LIT_NULL | UNDEFINED
  | NAN
  ;

array_literal
  : LBRACE expressionList? COMMA* RBRACE -> ^(ARRAY_LITERAL expressionList?)
  ;

object_literal
  : LCURLY keypair? (COMMA keypair)* COMMA* RCURLY -> ^(OBJECT_LITERAL keypair*)
  ;

keypair
  : (IDENTIFIER | STRING_LITERATE) COLON! expression
  ;

// ---- Tags and templates ----

tag
  : LESS_THAN (space=IDENTIFIER COLON)? name=IDENTIFIER tagAttr*
    ('/>' | GREAT_THAN tagItem* '</' (IDENTIFIER COLON)? IDENTIFIER GREAT_THAN)
    -> ^(TAG ^(TAG_NAME $name $space?) ^(TAG_ATTR_LIST tagAttr*) tagItem*)
  ;

tagAttr
  : IDENTIFIER ASSIGNMENT unaryExpression -> ^(TAG_ATTR IDENTIFIER unaryExpression)
  ;

tagItem
  : statement | tag
  ;

tagTemplateDefine
  : memberModifier? 'template' LESS_THAN IDENTIFIER GREAT_THAN (LPAREN parameterDeclarationList RPAREN)? tag
    -> ^(TEMPLATE_DEFINE IDENTIFIER ^(PARAMETER_DEFINES parameterDeclarationList?) tag)
  ;

// ---- The text of JSON.parse ----

jsonParse
  : LCURLY jsonParse_keypair? (COMMA jsonParse_keypair)* COMMA* RCURLY -> ^(OBJECT_LITERAL jsonParse_keypair*)
  ;

jsonParse_keypair
  : (IDENTIFIER | STRING_LITERATE) COLON^ expression
  ;

// ---- Tokens ----

AND : '&' ;
DIV : '/' ;
EQUALS : '==' ;
GREAT_EQUALS : '>=' ;
GREAT_THAN : '>' ;
LESS_EQUALS : '<=' ;
LESS_THAN : '<' ;
LOGICAL_AND : '&&' ;
LOGICAL_OR : '||' ;
LSHIFT : '<<' ;
MINUS : '-' ;
MOD : '%' ;
MUL : '*' ;
NOT_EQUALS : '!=' ;
OR : '|' ;
PLUS : '+' ;
RSHIFT : '>>' ;
STRICT_EQUALS : '===' ;
STRICT_NOT_EQUALS : '!==' ;
XOR : '^' ;

NUMBER_LITERATE : ('0'..'9'* '.')? '0'..'9'+ ;
HEX_LITERATE : '0x' ('0'..'9' | 'A'..'F' | 'a'..'f')+ ;
BINARY_LITERATE : '0b' ('0' | '1')+ ;
// The lexer knows no escapes, so a string cannot hold its own quote.
STRING_LITERATE : '"' ~'"'* '"' | '\'' ~'\''* '\'' ;

ASSIGNMENT : '=' ;
ASSIGN_PLUS : '+=' ;
ASSIGN_MINUS : '-=' ;
ASSIGN_MUL : '*=' ;
ASSIGN_DIV : '/=' ;
ASSIGN_REM : '%=' ;
ASSIGN_AND : '&=' ;
ASSIGN_OR : '|=' ;
ASSIGN_REV : '^=' ;
ASSIGN_LSHIFT : '<<=' ;
ASSIGN_RSHIFT : '>>=' ;
COMMA : ',' ;
LPAREN : '(' ;
RPAREN : ')' ;
LBRACE : '[' ;
RBRACE : ']' ;
LCURLY : '{' ;
RCURLY : '}' ;
COLON : ':' ;
DOT : '.' ;
NOT : '!' ;
INCREMENT : '++' ;
DECREMENT : '--' ;
CONDITION : '?' ;
ELSE : 'else' ;
PRIVATE : 'private' ;
PROTECTED : 'protected' ;
INTERNAL : 'internal' ;
PUBLIC : 'public' ;
TYPE : 'var' ;
LIT_TRUE : 'true' ;
LIT_FALSE : 'false' ;
THIS : 'this' ;
LIT_NULL : 'null' ;
UNDEFINED : 'undefined' ;
NAN : 'NaN' ;
INSTANCEOF : 'instanceof' ;
IDENTIFIER : ('$' | '_' | 'A'..'Z' | 'a'..'z') ('0'..'9' | '_' | 'A'..'Z' | 'a'..'z')* ;
SEMI : ';' ;

// Tokenize() keeps these four from the parser.
COMMENT : '/*' (options {greedy=false;} : .)* '*/' ;
LINE_COMMENT : '//' ~('\n' | '\r')* ;
NEWLINE : '\r'? '\n' ;
WS : (' ' | '\t' | '\r'? '\n')+ ;

fragment ESCAPE_SEQUENCE : '\\' ('"' | '\'' | '\\' | 'b' | 'f' | 'n' | 'r' | 't') ;
